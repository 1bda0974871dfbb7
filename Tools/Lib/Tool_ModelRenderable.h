#pragma once
// A renderable that shows one animated model's mesh (a hierarchy mesh or a smooth skin, by its skin's
// name hash) in a pose the caller gives, for the test levels and benchmarks that stand models in a
// world without playing animations. The render pass hands it to the hierarchy system for every active
// camera, which queues it in the sorted render; its final pose holds the world-space bones of
// m_axBones, which the hierarchy system turns into the bone workspace before the game's draws.
#include <utility>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

class Tool_ModelRenderable : public Kelvo_Entity_Renderable
{
public:
	static constexpr u16 kusClassification = 0x7FF0;

	Tool_ModelRenderable(u32 uGuid, Kelvo_Hierarchy_Skin& rxSkin, const Kelvo_Vector_3& xPos);
	void Render() override;

	Kelvo_Animation m_xAnimation;
	Kelvo_Vector_3 m_xPos;
	Kelvo_Matrix_3x3 m_xOri;
	std::vector<std::pair<Kelvo_Vector_3, Kelvo_Matrix_3x3>> m_axBones; // world-space position, orientation
};
