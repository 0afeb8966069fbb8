entity fin is
  generic (N : natural := 3; NAME : string := "fin");
end entity fin;

architecture beh of fin is
  signal k : natural := 0;
  signal flag : boolean := false;
  signal v : bit_vector(0 to 3) := "1010";
  constant STEP : time := 2 us;
begin
  p_main : process
  begin
    for i in 1 to N loop
      k <= k + 1;
      wait for STEP;
    end loop;
    flag <= true;
    report "all done" severity note;
    wait for 1 ns;
    assert false report "fatal end" severity failure;
    wait;
  end process p_main;
end architecture beh;
