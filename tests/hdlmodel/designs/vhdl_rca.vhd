-- A ripple-carry adder: one full adder per bit, made by a for-generate,
-- each port connected to an element of a vector; a second adder works on
-- the lower halves (slices) of the operands.
library ieee;
use ieee.std_logic_1164.all;

entity full_adder is
  port (a, b, cin : in std_logic;
        s, cout   : out std_logic);
end entity full_adder;

architecture rtl of full_adder is
begin
  s    <= a xor b xor cin;
  cout <= (a and b) or (cin and (a xor b));
end architecture rtl;

library ieee;
use ieee.std_logic_1164.all;

entity rca is
  generic (N : natural := 4);
  port (a, b : in  std_logic_vector(N-1 downto 0);
        cin  : in  std_logic;
        s    : out std_logic_vector(N-1 downto 0);
        cout : out std_logic);
end entity rca;

architecture structural of rca is
  component full_adder
    port (a, b, cin : in std_logic; s, cout : out std_logic);
  end component;
  signal c : std_logic_vector(N downto 0);
begin
  c(0) <= cin;
  g: for i in 0 to N-1 generate
    u: full_adder port map (a => a(i), b => b(i), cin => c(i), s => s(i), cout => c(i+1));
  end generate g;
  cout <= c(N);
end architecture structural;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity rca_tb is
end entity rca_tb;

architecture sim of rca_tb is
  signal a, b, s   : std_logic_vector(7 downto 0) := (others => '0');
  signal cin, cout : std_logic := '0';
  signal lo        : std_logic_vector(3 downto 0);
  signal lo_carry  : std_logic;
  signal errors    : integer := 0;
begin
  dut: entity work.rca
    generic map (N => 8)
    port map (a => a, b => b, cin => cin, s => s, cout => cout);
  half: entity work.rca
    generic map (N => 4)
    port map (a => a(3 downto 0), b => b(3 downto 0), cin => '0', s => lo, cout => lo_carry);

  stimulus: process
    variable expected : integer;
  begin
    for x in 0 to 15 loop
      for y in 0 to 15 loop
        a <= std_logic_vector(to_unsigned(x * 17, 8));
        b <= std_logic_vector(to_unsigned(y * 13, 8));
        cin <= '1' when (x + y) mod 2 = 1 else '0';
        wait for 1 ns;
        expected := x * 17 + y * 13 + (x + y) mod 2;
        if to_integer(unsigned(cout & s)) /= expected then
          errors <= errors + 1;
          report "wrong sum for " & integer'image(x) & " and " & integer'image(y) severity error;
        end if;
      end loop;
    end loop;
    a <= x"3C";
    b <= x"2A";
    cin <= '1';
    wait;
  end process stimulus;
end architecture sim;
