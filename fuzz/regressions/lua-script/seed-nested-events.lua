function onUpdate(e) local co = coroutine.wrap(function() return event("onEvent") end) return co() end
function onEvent(a, list) return {a, list, echo(list)} end
