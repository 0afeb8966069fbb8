-- A register file of two registers built from one component whose entity
-- has two architectures; a configuration picks a plain register for r0
-- and one that stores the inverted value for r1.
library ieee;
use ieee.std_logic_1164.all;

entity reg4 is
  port (clk, we : in std_logic;
        d : in std_logic_vector(3 downto 0);
        q : out std_logic_vector(3 downto 0));
end entity;

architecture plain of reg4 is
begin
  process (clk) begin
    if rising_edge(clk) and we = '1' then
      q <= d;
    end if;
  end process;
end architecture;

architecture inverted of reg4 is
begin
  process (clk) begin
    if rising_edge(clk) and we = '1' then
      q <= not d;
    end if;
  end process;
end architecture;

library ieee;
use ieee.std_logic_1164.all;

entity regfile_cfg_tb is end entity;

architecture sim of regfile_cfg_tb is
  component reg4 is
    port (clk, we : in std_logic;
          d : in std_logic_vector(3 downto 0);
          q : out std_logic_vector(3 downto 0));
  end component;
  signal clk : std_logic := '0';
  signal we : std_logic_vector(0 to 1) := "00";
  signal d : std_logic_vector(3 downto 0) := "0000";
  signal q0, q1 : std_logic_vector(3 downto 0);
  signal checks : integer := 0;
  signal done : boolean := false;
begin
  clk <= not clk after 5 ns when not done;

  r0 : reg4 port map (clk => clk, we => we(0), d => d, q => q0);
  r1 : reg4 port map (clk => clk, we => we(1), d => d, q => q1);

  process
    variable n : integer := 0;
  begin
    d <= "0011"; we <= "10";
    wait until falling_edge(clk);
    assert q0 = "0011" report "r0 did not store 0011" severity error;
    n := n + 1;
    d <= "0101"; we <= "01";
    wait until falling_edge(clk);
    assert q1 = "1010" report "r1 did not store the inverse of 0101" severity error;
    assert q0 = "0011" report "r0 changed without its write enable" severity error;
    n := n + 2;
    checks <= n;
    report "register file checked: r0 = 0011, r1 = 1010";
    done <= true;
    wait;
  end process;
end architecture;

configuration regfile_cfg of regfile_cfg_tb is
  for sim
    for r0 : reg4 use entity work.reg4(plain); end for;
    for others : reg4 use entity work.reg4(inverted); end for;
  end for;
end configuration regfile_cfg;
