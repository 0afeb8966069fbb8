library ieee;
use ieee.std_logic_1164.all;

entity mid is
  generic (W : integer := 4);
  port (clk : in std_logic;
        rst : in std_logic;
        busy : out boolean;
        data : out std_logic_vector(W-1 downto 0));
end entity mid;

architecture fsm of mid is
  type state_t is (IDLE, LOAD, SHIFT, DONE);
  signal state : state_t := IDLE;
  signal tot : integer := 0;
begin
  u_leaf : entity work.leaf
    generic map (WIDTH => W)
    port map (clk => clk, rst => rst, q => data, total => tot);

  p_fsm : process (clk)
  begin
    if rising_edge(clk) then
      case state is
        when IDLE =>
          state <= LOAD;
        when LOAD =>
          state <= SHIFT;
        when SHIFT =>
          state <= DONE;
        when others =>
          state <= IDLE;
      end case;
    end if;
  end process p_fsm;

  busy <= state /= IDLE;
end architecture fsm;
