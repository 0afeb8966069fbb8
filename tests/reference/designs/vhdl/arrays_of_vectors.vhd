-- Arrays whose elements are vectors (signed, unsigned), in a package
-- constant, a signal, a variable and a function parameter: elements,
-- their bits and slices read and assigned; numeric_std's widths of *,
-- /, rem and mod.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
package p is
  type coef_t is array (natural range <>) of signed(7 downto 0);
  constant coefs : coef_t(0 to 2) := (to_signed(3, 8), to_signed(-2, 8), to_signed(5, 8));
end package;
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.p.all;
entity tb is end;
architecture a of tb is
  signal taps : coef_t(0 to 3) := (others => (others => '0'));
  type mem_t is array (0 to 3) of unsigned(3 downto 0);
  function sum(c : coef_t) return integer is
    variable s : integer := 0;
  begin
    for i in c'range loop
      s := s + to_integer(c(i)) + to_integer(c(i)(7 downto 6));
    end loop;
    return s;
  end function;
begin
  process
    variable m : mem_t := (others => x"1");
    variable acc : signed(15 downto 0) := (others => '0');
  begin
    taps(1) <= coefs(1);
    taps(2)(7 downto 4) <= "0101";
    m(2)(3) := '1';
    wait for 1 ns;
    for i in 0 to 2 loop
      acc := acc + coefs(i) * taps(i);
    end loop;
    report "taps(1)=" & integer'image(to_integer(taps(1))) & " bit " & std_logic'image(taps(1)(0))
      & " taps(2)=" & to_string(taps(2)) & " m(2)=" & to_string(m(2)) & " sum=" & integer'image(sum(coefs))
      & " acc=" & integer'image(to_integer(acc)) & " coefs(2)(2)=" & std_logic'image(coefs(2)(2));
    report "u*u=" & to_string(unsigned'("1011") * unsigned'("11")) & " u*n=" & to_string(unsigned'("1011") * 3)
      & " s*s=" & to_string(signed'("1011") * signed'("011")) & " u/u=" & to_string(unsigned'("1011") / unsigned'("11"))
      & " s/s=" & to_string(signed'("1001") / signed'("0010")) & " rem=" & to_string(signed'("1001") rem signed'("011"))
      & " mod=" & to_string(signed'("1001") mod signed'("011")) & " u rem n=" & to_string(unsigned'("1011") rem 3)
      & " n mod u=" & to_string(7 mod unsigned'("0011"));
    wait;
  end process;
end;
