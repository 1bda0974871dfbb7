#pragma once
// The game's AI system, the single instance that Project_CreateQuorSystem makes. Over the framework's
// work it makes and frees the game's pools (behaviours, routes, knowledge records) and the tactical
// arrays, registers the AI console variables, keeps the mob centre fresh (at most once a second of
// game time, at once on the first frame) and runs down the timers of the targets being attacked every
// frame. Its sound registry refreshes the entry of the same source and kind instead of adding one.
#include "Project/Quor/Core/Quor_System.h"

class Quor_Project_System : public Quor_System
{
public:
	static constexpr f32 kfUpdateMobCentrePeriod = 1.0f;

	Quor_Project_System() = default;

	// Seconds of game time until the mob centre is next recomputed; 0 when made.
	f32 m_fUpdateMobCentreTimer = 0.0f;

protected:
	void InitialiseThis() override;
	void UpdateThis() override;
	void ShutdownThis() override;
	Quor_Sound_Registry* CreateSoundRegistry() override;
};
