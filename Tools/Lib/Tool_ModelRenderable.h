#pragma once
// A renderable that shows one animated model's mesh (a hierarchy mesh or a smooth skin, by its skin's
// name hash), for the test levels and benchmarks that stand models in a world before the animation
// system poses them. The render pass hands it to the hierarchy system for every active camera, which
// queues it in the sorted render; the draws that InstallDraws puts in the game's model hooks copy the
// model's world-space bones (m_axBones) into the bone workspace and draw through the platform.
#include <utility>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

class Tool_ModelRenderable : public Kelvo_Entity_Renderable
{
public:
	static constexpr u16 kusClassification = 0x7FF0;

	Tool_ModelRenderable(u32 uGuid, Kelvo_Hierarchy_Skin& rxSkin, const Kelvo_Vector_3& xPos);
	~Tool_ModelRenderable() override;
	void Render() override;

	// The draws of the models of this kind in the game's hooks, and taken out again.
	static void InstallDraws();
	static void RemoveDraws();

	Kelvo_Animation m_xAnimation;
	Kelvo_Vector_3 m_xPos;
	Kelvo_Matrix_3x3 m_xOri;
	std::vector<std::pair<Kelvo_Vector_3, Kelvo_Matrix_3x3>> m_axBones; // world-space position, orientation
};
