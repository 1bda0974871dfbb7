/*
 * Builds a throwaway collision world by writing level bytes to the scratch disc and sending them
 * through the engine's own loader. Textures start before materials, and the destructor takes the
 * systems down in the reverse order.
 */
#include "Tests/Support/Test_StaticWorld.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

Test_StaticWorld::Test_StaticWorld()
{
	Kelvo_Texture_Management::Initialise();
	Kelvo_Material_System::Initialise();
	Kelvo_Physics_Environment::Reset();
}

Test_StaticWorld::~Test_StaticWorld()
{
	Kelvo_Physics_Environment::Reset();
	Kelvo_Material_System::Shutdown();
	Kelvo_Texture_Management::Shutdown();
}

bool Test_StaticWorld::Load(const Tool_PhysicsEnvironmentWriter& xWorld) { return LoadBytes(xWorld.LevelFile()); }

bool Test_StaticWorld::LoadBytes(const std::vector<u8>& aucFile)
{
	// Emptying the world first means the sector count read below can come only from this load, not
	// an earlier one.
	Kelvo_Physics_Environment::Reset();
	m_xDisc.Write("envs/test.wii", aucFile);
	LoadKelvoFile("envs\\test.wii");
	return Kelvo_Physics_Environment::s_xZone.m_uNumberOfSectors != 0;
}
