-- An 8-bit ALU and a testbench that logs every operation with textio
-- and checks the results against its own model.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity alu8 is
  port (op : in std_logic_vector(1 downto 0);
        a, b : in std_logic_vector(7 downto 0);
        y : out std_logic_vector(7 downto 0);
        zero : out std_logic);
end entity;

architecture rtl of alu8 is
  signal r : std_logic_vector(7 downto 0);
begin
  with op select
    r <= std_logic_vector(unsigned(a) + unsigned(b)) when "00",
         std_logic_vector(unsigned(a) - unsigned(b)) when "01",
         a and b when "10",
         a xor b when others;
  y <= r;
  zero <= '1' when r = "00000000" else '0';
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use std.textio.all;
use ieee.std_logic_textio.all;

entity alu_log_tb is end entity;

architecture sim of alu_log_tb is
  signal op : std_logic_vector(1 downto 0) := "00";
  signal a, b, y : std_logic_vector(7 downto 0) := (others => '0');
  signal zero : std_logic;
  signal errors : integer := 0;
  type op_name_t is (op_add, op_sub, op_and, op_xor);
begin
  dut : entity work.alu8 port map (op => op, a => a, b => b, y => y, zero => zero);

  process
    type vec_t is array (0 to 3) of integer;
    constant av : vec_t := (200, 16#0F#, 16#F0#, 85);
    constant bv : vec_t := (100, 16#0F#, 16#3C#, 85);
    variable l : line;
    variable want : integer;
    variable errs : integer := 0;
  begin
    for k in 0 to 3 loop
      op <= std_logic_vector(to_unsigned(k, 2));
      a <= std_logic_vector(to_unsigned(av(k), 8));
      b <= std_logic_vector(to_unsigned(bv(k), 8));
      wait for 10 ns;
      case k is
        when 0 => want := (av(k) + bv(k)) mod 256;
        when 1 => want := (av(k) - bv(k)) mod 256;
        when 2 => want := to_integer(unsigned(a and b));
        when others => want := to_integer(unsigned(a xor b));
      end case;
      write(l, now, right, 6);
      write(l, string'(" "));
      write(l, op_name_t'image(op_name_t'val(k)), left, 7);
      write(l, string'("a="));
      hwrite(l, a);
      write(l, string'(" b="));
      hwrite(l, b);
      write(l, string'(" y="));
      write(l, y);
      write(l, string'(" zero="));
      write(l, zero);
      if to_integer(unsigned(y)) /= want then
        errs := errs + 1;
        write(l, string'(" MISMATCH"));
      end if;
      writeline(output, l);
    end loop;
    errors <= errs;
    write(l, string'("alu done, errors = "));
    write(l, errs);
    writeline(output, l);
    wait;
  end process;
end architecture;
