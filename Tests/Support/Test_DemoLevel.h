#pragma once
// The demo disc's level as the build makes it, for the in-process runs over the real level start.
class Test_Disc;

// Copies the built disc's level (Envs/Demo.wii), every picture under its graphics folder and the music
// and ambience streams the level plays onto the test's disc, and makes that level the settings' level.
void Test_UseDemoLevel(const Test_Disc& rxDisc);

// While one lives, the graphics processor leaves out draws (Host/GX/Host_GXLeftOut.h): every draw
// until Drawing(true), or while a window is open. For runs over the level whose drawing would be most of their time though they
// look at few pictures or none. A picture that would need a left-out draw is never made: a drawing
// draw or a peek that would need one stops the program, and Test_ShownFrame fails the test.
class Test_LeaveOutDraws
{
public:
	Test_LeaveOutDraws();
	~Test_LeaveOutDraws();
	Test_LeaveOutDraws(const Test_LeaveOutDraws&) = delete;
	Test_LeaveOutDraws& operator=(const Test_LeaveOutDraws&) = delete;
	// Whether the draws from now on are drawn (while one lives).
	static void Drawing(bool bDraw);

private:
	bool (*m_pfnFilter)();
};
