-- Run by ardour7-lua for vst3_ardour_test after ardour_session_create.lua:
-- the saved session loaded again, and the plug-in's values as Ardour has
-- restored them. Every line it prints for the test starts with "ambivell ".
-- (No close_session here: ardour-lua 7.3 hangs closing a loaded session.)
AudioEngine:set_backend("None (Dummy)", "", "")
load_session(os.getenv("AMBIVELL_SESSION"), "ambivell")
ARDOUR.LuaAPI.wait_for_process_callback(8, 5000)
for route in Session:get_routes():iter() do
  local proc = route:nth_plugin(0)
  if not proc:isnil() then
    local insert = proc:to_insert()
    print(string.format("ambivell reloaded %s %g %g", insert:plugin(0):name(),
                        ARDOUR.LuaAPI.get_plugin_insert_param(insert, 0, false),
                        ARDOUR.LuaAPI.get_plugin_insert_param(insert, 1, false)))
  end
end
