#pragma once
// The 5-bone rig (a root, a spine and a neck, two mirrored arms; identity rest rotations) loaded
// through the real loader with clips that turn its bones about Y, for tests of the controller tree.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

struct Test_TurnKey
{
	f32 m_fTime;
	f32 m_fDegrees;
};

// The rotation of the angle about Y.
Kelvo_Quat Test_AboutY(f32 fDegrees);

class Test_AnimationRig
{
public:
	static constexpr const char* kszSkin = "rig";
	static constexpr s32 kiBones = 5;

	// Loads the rig skin ("rig"), given rest rotations about Y per bone when asked.
	explicit Test_AnimationRig(const std::vector<f32>& afRestDegrees = {});

	// A clip turning each bone about Y through its keys (no keys: a bone without keys), each key at
	// the bone's rest offset.
	static Tool_HierarchyWriter::Anim Clip(const std::string& xName, const std::vector<std::vector<Test_TurnKey>>& axBones,
										   f32 fDuration = 1.0f);
	// Loads clips as plain (HANM 14) or compressed (HCAN 5) chunks.
	void Load(const std::vector<Tool_HierarchyWriter::Anim>& axClips, bool bCompressed = false);

	const Kelvo_Hierarchy_Skin& Skin() const { return *Test_HierarchyLoad::Skin(kszSkin); }
	static const Kelvo_Vector_3& RestOffset(s32 iBone);

private:
	Test_HierarchyLoad m_xLoad;
};
