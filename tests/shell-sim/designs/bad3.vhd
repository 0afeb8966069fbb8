library ieee;
use ieee.std_logic_1164.all;
entity bad3 is
end bad3;
architecture a of bad3 is
  signal v : std_logic_vector(3 downto 0);
begin
  process
  begin
    v <= "0101"
    wait;
  end process;
end a;
