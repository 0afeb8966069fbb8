library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity array_mem is
end entity;

architecture sim of array_mem is
  type word_array is array (0 to 3) of std_logic_vector(7 downto 0);
  type int_table is array (natural range <>) of integer;
  type state_t is (idle, busy);
  type state_list is array (1 to 2) of state_t;
  type flags_t is array (3 downto 0) of boolean;
  signal mem : word_array := (others => (others => '0'));
  signal rom : word_array := (x"01", x"02", x"03", x"04");
  signal tab : int_table(0 to 2) := (0 => 7, others => 1);
  signal states : state_list := (others => idle);
  signal flags : flags_t := (others => false);
  signal bits : std_logic_vector(3 downto 0) := (0 => '1', others => '0');
  signal picked : std_logic_vector(7 downto 0);
  signal bit5 : std_logic;
begin
  fill: process
    variable scratch : word_array := (others => x"AA");
  begin
    wait for 10 ns;
    for i in 0 to 3 loop
      mem(i) <= std_logic_vector(to_unsigned(i + 16, 8));
    end loop;
    scratch(2)(0) := '1';
    tab(1) <= tab(0) + 1;
    states(2) <= busy;
    flags(3) <= true;
    wait for 10 ns;
    mem(1)(7) <= '1';
    picked <= rom(2);
    bit5 <= scratch(2)(0);
    mem(3) <= scratch(2);
    wait;
  end process;
end architecture;
