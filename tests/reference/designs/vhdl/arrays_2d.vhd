-- Arrays of two dimensions, constrained in the type and at the object,
-- of integers and of std_logic: elements read and assigned as a(i, j),
-- aggregates of rows, and the attributes of each index.
library ieee;
use ieee.std_logic_1164.all;
entity tb is end;
architecture a of tb is
  type grid_t is array (0 to 2, 0 to 3) of integer;
  type bits_t is array (natural range <>, natural range <>) of std_logic;
  constant g0 : grid_t := ((1, 2, 3, 4), (5, 6, 7, 8), (9, 10, 11, 12));
  signal g : grid_t := (others => (others => 0));
  signal b : bits_t(1 downto 0, 0 to 2) := ("010", "111");
  signal total : integer := 0;
begin
  process
    variable v : grid_t := g0;
    variable s : integer := 0;
  begin
    g(1, 2) <= 42;
    v(2, 3) := v(0, 0) + v(1, 1);
    b(0, 1) <= '0';
    wait for 1 ns;
    for i in v'range(1) loop
      for j in v'range(2) loop
        s := s + v(i, j);
      end loop;
    end loop;
    total <= s;
    report "g(1,2)=" & integer'image(g(1, 2)) & " v(2,3)=" & integer'image(v(2, 3)) & " s=" & integer'image(s)
      & " len1=" & integer'image(v'length(1)) & " len2=" & integer'image(v'length(2))
      & " high2=" & integer'image(v'high(2)) & " b(1,1)=" & std_logic'image(b(1, 1)) & " b(0,1)=" & std_logic'image(b(0, 1))
      & " b'left(1)=" & integer'image(b'left(1)) & " b'right(2)=" & integer'image(b'right(2)) & " g0(2,0)=" & integer'image(g0(2, 0));
    wait;
  end process;
end;
