setmetatable(_G, {__index = function() error('no') end, __newindex = rawset})
local e = setmetatable({func='g'}, {__index = error})
trigger = setmetatable({5, {func='f'}, e}, {__index = error})