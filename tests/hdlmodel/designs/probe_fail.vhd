entity failer is
end entity failer;

architecture beh of failer is
  signal n : integer := 0;
begin
  process
  begin
    wait for 20 ns;
    n <= 5;
    wait for 1 ns;
    assert n /= 5 report "n reached five" severity failure;
    wait;
  end process;
end architecture beh;
