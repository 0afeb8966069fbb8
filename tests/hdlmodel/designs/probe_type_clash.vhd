-- Obvious type clashes: an integer initial value of a boolean (line 7)
-- and a boolean assigned to an integer (line 9).
entity types is
end entity types;
architecture a of types is
  signal s : integer := 0;
  signal b : boolean := 1;
begin
  s <= true;
end architecture a;
