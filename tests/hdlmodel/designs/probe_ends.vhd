entity ends is
  generic (LIMIT : integer := 3);
end entity ends;

architecture beh of ends is
  signal count : integer := 0;
  signal done : boolean := false;
begin
  p1 : process
  begin
    for i in 1 to LIMIT loop
      count <= count + 1;
      wait for 10 ns;
    end loop;
    done <= true;
    wait;
  end process p1;

  p2 : process
  begin
    wait until done;
    report "finished at count " & integer'image(count);
    wait;
  end process p2;
end architecture beh;

configuration ends_cfg of ends is
  for beh
  end for;
end configuration ends_cfg;
