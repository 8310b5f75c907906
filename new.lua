local threads = 0
function setup(thread) thread:set('tid', threads); threads = threads + 1 end
local n = 0
request = function()
  n = n + 1
  local body = 'clientApiVersion=1.2&secretKey=bench-secret&gameId=42&platform=2&environment=3&deviceId=x' .. tid .. '-' .. n .. '&userAge=1&lang=English&deviceModel=Pixel+7&deviceOs=Android+14&clientVersion=1.12'
  return wrk.format('POST', '/tracker/initialize', {['Content-Type'] = 'application/x-www-form-urlencoded'}, body)
end
