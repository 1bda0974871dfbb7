#pragma once
// Updrafts: columns of rising air placed in the level. Until the updraft object comes with the game
// objects they are boxes of rising air, each with a strength, that the riders of air (the second
// character's server half while it glides, the first character's helium balloon) sum at their place.
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Vand_ServerEntity_Updraft
{
public:
	struct Box
	{
		Kelvo_Bounding_Box m_xBox;
		f32 m_fStrength;
	};

	// The summed upward influence of every updraft box holding the point (edges included); 0 outside
	// them all. A box without volume holds nothing.
	static f32 GetTotalInfluence(const Kelvo_Vector_3& xPoint)
	{
		f32 fTotal = 0.0f;
		for (const Box& rx : s_axBoxes)
		{
			const Kelvo_Bounding_Box& b = rx.m_xBox;
			if (!(b.MinX < b.MaxX && b.MinY < b.MaxY && b.MinZ < b.MaxZ))
				continue;
			if (xPoint.x >= b.MinX && xPoint.x <= b.MaxX && xPoint.y >= b.MinY && xPoint.y <= b.MaxY &&
				xPoint.z >= b.MinZ && xPoint.z <= b.MaxZ)
				fTotal += rx.m_fStrength;
		}
		return fTotal;
	}
	static void AddBox(const Kelvo_Bounding_Box& xBox, f32 fStrength) { s_axBoxes.push_back({xBox, fStrength}); }
	static void RemoveAllBoxes() { s_axBoxes.clear(); }

private:
	static inline std::vector<Box> s_axBoxes;
};
