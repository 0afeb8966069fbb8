entity bad2 is
end entity bad2;

architecture x of bad2 is
  signal s : integer := 0;
begin
  s <= undefined_thing + 1;
end architecture x;
