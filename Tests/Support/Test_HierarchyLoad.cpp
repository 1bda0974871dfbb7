/*
 * Feeds chunk files to the loader from a scratch disc and looks up what they left in the animation
 * system. Load finishes the writer's file and hands its bytes to LoadBytes; Skin and Anim then
 * read the global store, which the destructor resets.
 */
#include "Tests/Support/Test_HierarchyLoad.h"

#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

Test_HierarchyLoad::~Test_HierarchyLoad() { Kelvo_Animation_System::Reset(); }

std::string Test_HierarchyLoad::Load(Tool_ChunkWriter& rxFile)
{
	rxFile.EndID();
	return LoadBytes(rxFile.Data());
}

std::string Test_HierarchyLoad::LoadBytes(const std::vector<u8>& aucFile)
{
	// The counter keeps names apart within a fixture: chars/file0.klv, then chars/file1.klv.
	const std::string xName = "chars/file" + std::to_string(m_iFiles++) + ".klv";
	m_xDisc.Write(xName, aucFile);
	::testing::internal::CaptureStderr();
	LoadKelvoFile(xName.c_str());
	return ::testing::internal::GetCapturedStderr();
}

Kelvo_Hierarchy_Skin* Test_HierarchyLoad::Skin(const char* szName)
{
	return Kelvo_Animation_System::s_xHandler.GetSkin(szName);
}

Kelvo_Hierarchy_Anim* Test_HierarchyLoad::Anim(const char* szName)
{
	return Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID(szName));
}
