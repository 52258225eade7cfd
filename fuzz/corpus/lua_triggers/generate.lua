function f() end -- trigger = {0}
local s = 'trigger = {'
TRIGGER  =
  { {id=2, func=f, comment="a \"b\"\n"}, [[}]] }
