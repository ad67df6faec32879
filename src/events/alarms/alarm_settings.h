#pragma once
// Settings of the alarm code that are read at every use (the program INI file). The alarm sound
// ([GWL] SOUND) is a cached setting of foundation, as are the plug-in and actuator switches
// (RunPensAtPreAlarm, WennAlarmgruppeNichtDaDannZaAlaram) in foundation's accessors.

namespace events::alarms {

// [GWL] EMAIL (default false): alarms queue runs of the alarm plug-ins.
bool alarmPlugInsOn();

}  // namespace events::alarms
