#pragma once
// Hierarchy chunks loaded through the real chunk loader for a test: a scratch disc, each file written
// and loaded in turn, and the animation store emptied when the fixture ends.
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Tests/Support/Test_Disc.h"

class Kelvo_Hierarchy_Anim;
class Tool_ChunkWriter;

class Test_HierarchyLoad
{
public:
	Test_HierarchyLoad() = default;
	~Test_HierarchyLoad();
	Test_HierarchyLoad(const Test_HierarchyLoad&) = delete;
	Test_HierarchyLoad& operator=(const Test_HierarchyLoad&) = delete;

	// Writes the file (ended with its terminating ID here) as a new disc file and loads it; gives
	// back what the debugger output printed meanwhile.
	std::string Load(Tool_ChunkWriter& rxFile);
	// Loads a file's bytes as they are.
	std::string LoadBytes(const std::vector<u8>& aucFile);
	std::string LoadLog() const { return m_xDisc.LoadLog(); }

	static Kelvo_Hierarchy_Skin* Skin(const char* szName);
	static Kelvo_Hierarchy_Anim* Anim(const char* szName);

private:
	Test_Disc m_xDisc;
	int m_iFiles = 0;
};

// A skin that counts its destructions.
class Test_CountingSkin : public Kelvo_Hierarchy_Skin
{
public:
	explicit Test_CountingSkin(int& riDestroyed) : m_riDestroyed(riDestroyed) {}
	~Test_CountingSkin() override { ++m_riDestroyed; }

private:
	int& m_riDestroyed;
};
