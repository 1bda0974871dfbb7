#pragma once
// The texts the debug message triggers queue for the screen. Least form: the in-game render's pass,
// which draws and empties the queue; nothing is queued until the triggers arrive with the level
// entities.
class Kelvo_DebugMessageTrigger_Messages
{
public:
	static void Render(int) {}
};
