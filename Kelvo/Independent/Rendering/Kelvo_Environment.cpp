#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"

Kelvo_Environment_StartPosition Kelvo_Environment_StartPosition::Fresh()
{
	Kelvo_Environment_StartPosition xEntry;
	xEntry.Position.Set(0.0f, -0.2f, 0.0f);
	xEntry.Orientation.Identity();
	xEntry.TeamNumber = 0;
	return xEntry;
}

void Kelvo_Environment::GrowStartPositions(u32 uCount)
{
	if (uCount <= u32(NumberOfStartPositions))
		return;
	Kelvo_Environment_StartPosition* pxTable = new Kelvo_Environment_StartPosition[uCount];
	for (u32 i = 0; i < uCount; ++i)
		pxTable[i] = i < u32(NumberOfStartPositions) ? StartPositions[i] : Kelvo_Environment_StartPosition::Fresh();
	delete[] StartPositions;
	StartPositions = pxTable;
	NumberOfStartPositions = s32(uCount);
}
