-- Run by ardour7-lua for vst3_ardour_test: a session on the dummy backend
-- with Ambivell.vst3 on a stereo track; prints what Ardour shows of it,
-- loads a program through Ardour's presets, sets the parameters and saves.
-- Every line it prints for the test starts with "ambivell ".
local folder = os.getenv("AMBIVELL_SESSION")
AudioEngine:set_backend("None (Dummy)", "", "")
create_session(folder, "ambivell", 48000)
local plugin = ARDOUR.LuaAPI.new_plugin(Session, "416D5633436F7276616D626976656C6C", ARDOUR.PluginType.VST3, "")
if plugin:isnil() then
  print("ambivell no-plugin")
  return
end
local track = Session:new_audio_track(2, 2, nil, 1, "t", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                      true):front()
track:add_processor_by_index(plugin, 0, nil, true)
local insert = plugin:to_insert()
local p = insert:plugin(0)
print("ambivell name " .. p:name())
print("ambivell maker " .. p:maker())
print("ambivell id " .. p:unique_id())
print("ambivell parameters " .. p:parameter_count())
for i = 0, p:parameter_count() - 1 do
  local d = ARDOUR.ParameterDescriptor()
  p:get_parameter_descriptor(i, d)
  print(string.format("ambivell parameter %d %s %g %g %g %s", i, d.label, d.lower, d.upper, d.normal,
                      tostring(d.toggled)))
end
for _, name in ipairs({"Es-tereo", "Abieeerto", "Super-estereo", "Mega-estereo", "Tu programa"}) do
  print("ambivell preset " .. name .. " " .. tostring(p:preset_by_label(name) ~= nil))
end

-- A program, then what the next blocks report of it.
ARDOUR.LuaAPI.wait_for_process_callback(4, 5000)
print("ambivell loaded " .. tostring(p:load_preset(p:preset_by_label("Super-estereo"))))
ARDOUR.LuaAPI.wait_for_process_callback(8, 5000)
print(string.format("ambivell after-program %g", ARDOUR.LuaAPI.get_plugin_insert_param(insert, 0, false)))

ARDOUR.LuaAPI.set_plugin_insert_param(insert, 0, 0.6)
ARDOUR.LuaAPI.set_plugin_insert_param(insert, 1, 1)
ARDOUR.LuaAPI.wait_for_process_callback(8, 5000)
print("ambivell saved " .. Session:save_state("", false, false, false, false, false))
close_session()
