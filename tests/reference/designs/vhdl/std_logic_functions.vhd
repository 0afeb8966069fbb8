-- std_logic_1164's strength strippers and conversions, qualified string
-- literals of numeric_std's types and their resizing, elements of an
-- array of signed, and the image of a time (in its primary unit).
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity tb is
end entity;

architecture sim of tb is
  type signed_array is array (0 to 3) of signed(7 downto 0);
  signal arr  : signed_array := (others => (others => '0'));
  signal v    : std_logic_vector(5 downto 0) := "UX01ZW";
  signal bv   : bit_vector(5 downto 0);
  signal x01  : std_logic_vector(5 downto 0);
  signal s8   : signed(7 downto 0);
  signal u8   : unsigned(7 downto 0);
begin
  process
    variable q : signed(3 downto 0);
    variable r : signed(7 downto 0);
  begin
    wait for 11 ns;
    report "now is " & time'image(now) & ", " & to_string(now) & ", " & time'image(2 us);
    q := signed'("1000");
    r := resize(q, 8);
    report "q=" & integer'image(to_integer(q)) & " r=" & integer'image(to_integer(r));
    s8 <= resize(signed'("1010"), 8);
    u8 <= resize(unsigned'("1010"), 8);
    arr(2) <= to_signed(-5, 8);
    arr(1)(7 downto 4) <= "0110";
    wait for 1 ns;
    report "arr(2)=" & integer'image(to_integer(arr(2))) & " bit " & std_logic'image(arr(2)(7))
      & " arr(1)=" & to_string(arr(1)) & " slice " & to_string(arr(2)(3 downto 0));
    bv <= to_bitvector(v);
    x01 <= to_x01(v);
    wait for 1 ns;
    report "bv=" & to_string(bv) & " x01=" & to_string(x01) & " x01z=" & to_string(to_x01z(v))
      & " ux01=" & to_string(to_ux01(v)) & " xmap=" & to_string(to_bitvector(v, '1'));
    report "bit " & bit'image(to_bit('H')) & " " & std_logic'image(to_x01('L')) & " "
      & std_logic'image(to_x01z('Z')) & " " & std_logic'image(to_ux01('U'));
    wait;
  end process;
end architecture;
