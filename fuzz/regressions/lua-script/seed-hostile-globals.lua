setmetatable(_G, {__index = function() error({}) end, __newindex = function() error("x") end})
function onDestroy() return fail() end
