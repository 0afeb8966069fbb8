entity endless is
end entity endless;

architecture beh of endless is
  signal n : integer := 0;
begin
  p_spin : process
  begin
    wait for 1 ns;
    n <= n + 1;
  end process p_spin;
end architecture beh;
