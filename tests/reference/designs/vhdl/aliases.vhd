-- Aliases of a whole signal, of a slice with and without bounds of its
-- own, of an element, of a variable, read and assigned, in an
-- architecture, a process and a function.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity tb is
end entity;

architecture sim of tb is
  signal instr : std_logic_vector(15 downto 0) := x"A5C3";
  alias opcode : std_logic_vector(3 downto 0) is instr(15 downto 12);
  alias operand is instr(7 downto 0);
  alias msb : std_logic is instr(15);
  alias word : std_logic_vector(15 downto 0) is instr;
  signal seen : std_logic_vector(3 downto 0);
  signal low_nibble : std_logic_vector(3 downto 0);

  function parity(v : std_logic_vector) return std_logic is
    alias bits : std_logic_vector(v'length - 1 downto 0) is v;
    variable p : std_logic := '0';
  begin
    for i in bits'range loop
      p := p xor bits(i);
    end loop;
    return p;
  end function;
begin
  seen <= opcode;
  low_nibble <= operand(3 downto 0);

  process
    variable count : integer := 0;
    alias n is count;
  begin
    wait for 5 ns;
    report "opcode=" & to_string(opcode) & " opcode(3)=" & std_logic'image(opcode(3))
      & " operand=" & to_string(operand) & " msb=" & std_logic'image(msb) & " parity=" & std_logic'image(parity(word));
    opcode <= "0110";
    operand(7 downto 4) <= "1111";
    wait for 5 ns;
    opcode(0) <= '1';
    n := n + 3;
    wait for 5 ns;
    report "instr=" & to_hstring(instr) & " count=" & integer'image(count) & " opcode(1 downto 0)="
      & to_string(opcode(1 downto 0));
    wait;
  end process;
end architecture;
