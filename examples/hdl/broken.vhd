-- Deliberately broken, for the compiler's error messages.
library ieee;
use ieee.std_logic_1164.all;

entity broken is
  port (a : in std_logic; y : out std_logic);
end entity broken;

architecture rtl of broken is
  signal t : std_logic;
begin
  t <= a and b;
  y <= t
end architecture rtl;
