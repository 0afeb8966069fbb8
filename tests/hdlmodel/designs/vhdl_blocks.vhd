-- If-generates with elsif and else branches chosen by a generic, and a
-- block statement with a signal of its own.
library ieee;
use ieee.std_logic_1164.all;

entity blocks_top is
  generic (MODE : integer := 1);
end entity blocks_top;

architecture rtl of blocks_top is
  signal src  : std_logic_vector(3 downto 0) := "0110";
  signal dst  : std_logic_vector(3 downto 0);
  signal kind : integer := -1;
begin
  pick: if first: MODE = 0 generate
    dst <= src;
    kind <= 0;
  end first;
  elsif second: MODE = 1 generate
    signal swapped : std_logic_vector(3 downto 0);
  begin
    swapped <= src(1 downto 0) & src(3 downto 2);
    dst <= swapped;
    kind <= 1;
  end second;
  else generate
    dst <= not src;
    kind <= 2;
  end generate pick;

  other: if MODE > 5 generate
    signal big : integer := 0;
  begin
    big <= 9;
  else generate
    signal mark : bit := '1';
  begin
  end generate;

  counting: block is
    signal ones : integer := 0;
  begin
    process (dst)
      variable n : integer;
    begin
      n := 0;
      for i in dst'range loop
        if dst(i) = '1' then
          n := n + 1;
        end if;
      end loop;
      ones <= n;
    end process;
  end block counting;
end architecture rtl;
