-- Helper functions used by the counter (the call stack examples).
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

package util_pkg is
  function increment(v : unsigned) return unsigned;
  function parity(v : unsigned) return std_logic;
end package util_pkg;

package body util_pkg is
  function increment(v : unsigned) return unsigned is
    variable r : unsigned(v'length - 1 downto 0);
  begin
    r := v + 1;
    return r;
  end function increment;

  function parity(v : unsigned) return std_logic is
    variable p : std_logic := '0';
  begin
    for i in v'range loop
      p := p xor v(i);
    end loop;
    return p;
  end function parity;
end package body util_pkg;
