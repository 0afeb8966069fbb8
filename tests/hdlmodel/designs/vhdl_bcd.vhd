-- A two-digit BCD counter with seven-segment decoding through a case
-- statement and through a constant array, checked against each other.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity bcd_counter is
  port (clk, rst, en : in std_logic;
        ones, tens : out unsigned(3 downto 0);
        carry : out std_logic);
end entity;

architecture rtl of bcd_counter is
  signal o, t : unsigned(3 downto 0) := (others => '0');
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if rst = '1' then
        o <= (others => '0');
        t <= (others => '0');
      elsif en = '1' then
        if o = 9 then
          o <= "0000";
          if t = 9 then
            t <= "0000";
          else
            t <= t + 1;
          end if;
        else
          o <= o + 1;
        end if;
      end if;
    end if;
  end process;
  ones <= o;
  tens <= t;
  carry <= '1' when o = 9 and t = 9 else '0';
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity seg7 is
  port (digit : in unsigned(3 downto 0); seg : out std_logic_vector(6 downto 0));
end entity;

architecture rtl of seg7 is
begin
  process (digit)
  begin
    case to_integer(digit) is
      when 0 => seg <= "0111111";
      when 1 => seg <= "0000110";
      when 2 => seg <= "1011011";
      when 3 => seg <= "1001111";
      when 4 => seg <= "1100110";
      when 5 => seg <= "1101101";
      when 6 => seg <= "1111101";
      when 7 => seg <= "0000111";
      when 8 => seg <= "1111111";
      when 9 => seg <= "1101111";
      when others => seg <= "1000000";
    end case;
  end process;
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity bcd_tb is
end entity;

architecture sim of bcd_tb is
  type seg_table_t is array (0 to 9) of std_logic_vector(6 downto 0);
  constant SEGMENTS : seg_table_t := (
    "0111111", "0000110", "1011011", "1001111", "1100110",
    "1101101", "1111101", "0000111", "1111111", "1101111");
  signal clk, rst, en : std_logic := '0';
  signal ones, tens : unsigned(3 downto 0);
  signal carry : std_logic;
  signal seg_ones, seg_tens : std_logic_vector(6 downto 0);
  signal mismatches : natural := 0;
  signal ticks : natural := 0;
begin
  clk <= not clk after 5 ns when ticks < 120;
  cnt : entity work.bcd_counter port map (clk => clk, rst => rst, en => en, ones => ones, tens => tens, carry => carry);
  d0 : entity work.seg7 port map (digit => ones, seg => seg_ones);
  d1 : entity work.seg7 port map (digit => tens, seg => seg_tens);

  process (clk)
  begin
    if falling_edge(clk) then
      ticks <= ticks + 1;
      if seg_ones /= SEGMENTS(to_integer(ones)) or seg_tens /= SEGMENTS(to_integer(tens)) then
        mismatches <= mismatches + 1;
      end if;
    end if;
  end process;

  process
  begin
    rst <= '1';
    wait for 12 ns;
    rst <= '0';
    en <= '1';
    wait until carry = '1';
    report "99 reached at " & time'image(now);
    wait until rising_edge(clk);
    wait for 1 ns;
    assert ones = 0 and tens = 0 report "no wrap to 00" severity error;
    wait for 200 ns;
    en <= '0';
    report "shows " & integer'image(to_integer(tens)) & integer'image(to_integer(ones));
    wait;
  end process;
end architecture;
