#pragma once
// A level's static collision world for a test: a scratch disc, the material table, and a level file
// written by the physics-environment writer and read through the real chunk loader. The world is
// emptied when the fixture ends.
#include <string>
#include <vector>

#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

class Test_StaticWorld
{
public:
	Test_StaticWorld();
	~Test_StaticWorld();
	Test_StaticWorld(const Test_StaticWorld&) = delete;
	Test_StaticWorld& operator=(const Test_StaticWorld&) = delete;

	// Writes the world's level file (MTRL, then PHEN) and loads it; true when the world has sectors.
	bool Load(const Tool_PhysicsEnvironmentWriter& xWorld);
	// Loads level bytes as they are (a fixture spoiled on purpose); true when the world has sectors.
	bool LoadBytes(const std::vector<u8>& aucFile);
	std::string LoadLog() const { return m_xDisc.LoadLog(); }
	const Test_Disc& Disc() const { return m_xDisc; }

private:
	Test_Disc m_xDisc;
};
