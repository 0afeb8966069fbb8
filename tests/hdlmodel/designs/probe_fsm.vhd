library ieee;
use ieee.std_logic_1164.all;

entity leaf is
  generic (W : integer := 4);
  port (clk : in std_logic; d : in std_logic_vector(W-1 downto 0); q : out std_logic_vector(W-1 downto 0));
end entity leaf;

architecture rtl of leaf is
  signal reg : std_logic_vector(W-1 downto 0) := (others => '0');
begin
  process
  begin
    wait until rising_edge(clk);
    reg <= d;
  end process;
  q <= reg;
end architecture rtl;

library ieee;
use ieee.std_logic_1164.all;

entity mid is
  generic (N : integer := 8);
  port (clk : in std_logic; din : in std_logic_vector(N-1 downto 0); dout : out std_logic_vector(N-1 downto 0));
end entity mid;

architecture str of mid is
begin
  u_leaf : entity work.leaf generic map (W => N) port map (clk => clk, d => din, q => dout);
end architecture str;

library ieee;
use ieee.std_logic_1164.all;

entity top is
end entity top;

architecture tb of top is
  type state_t is (IDLE, LOAD, SHIFT, DONE);
  signal state : state_t := IDLE;
  signal clk : std_logic := '0';
  signal cnt : integer := 0;
  signal flag : boolean := false;
  signal data : std_logic_vector(5 downto 0) := "000000";
  signal outv : std_logic_vector(5 downto 0);
  signal ready : std_logic;

  function twice(x : integer) return integer is
  begin
    return x * 2;
  end function twice;

  procedure bump(signal c : inout integer; v : in integer) is
    variable t : integer;
  begin
    t := twice(v);
    c <= c + t;
  end procedure bump;
begin
  u_mid : entity work.mid generic map (N => 6) port map (clk => clk, din => data, dout => outv);

  ready <= '1' when state = DONE else '0';

  clkgen : process
  begin
    clk <= '0';
    wait for 5 ns;
    clk <= '1';
    wait for 5 ns;
  end process clkgen;

  fsm : process
    variable steps : integer := 0;
  begin
    wait until rising_edge(clk);
    steps := steps + 1;
    case state is
      when IDLE =>
        state <= LOAD;
      when LOAD =>
        data <= "101010";
        state <= SHIFT;
      when SHIFT =>
        bump(cnt, 1);
        flag <= true;
        state <= DONE;
      when others =>
        state <= IDLE;
    end case;
  end process fsm;
end architecture tb;
