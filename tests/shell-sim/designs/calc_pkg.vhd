library ieee;
use ieee.std_logic_1164.all;

package calc_pkg is
  constant LIMIT : integer := 5;
  function twice(x : integer) return integer;
  procedure bump(variable acc : inout integer; step : in integer);
end package calc_pkg;

package body calc_pkg is
  function twice(x : integer) return integer is
    variable r : integer;
  begin
    r := x + x;
    return r;
  end function twice;

  procedure bump(variable acc : inout integer; step : in integer) is
    variable t : integer;
  begin
    t := twice(step);
    acc := acc + t;
  end procedure bump;
end package body calc_pkg;
