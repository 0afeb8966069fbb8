entity dual is
  port (a : in bit; y : out bit);
end entity dual;

architecture one of dual is
begin
  y <= a;
end architecture one;

architecture two of dual is
begin
  y <= not a;
end architecture two;

configuration dual_cfg of dual is
  for two
  end for;
end configuration dual_cfg;
