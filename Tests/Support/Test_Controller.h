#pragma once
// A controller whose key values the test sets before each update (a stand-in for a device).
#include <vector>

#include "Kelvo/Independent/Input/Kelvo_Controller.h"

class Test_Controller : public Kelvo_Controller
{
public:
	Test_Controller(u32 uIndex, u32 uNumKeys) : Kelvo_Controller(uIndex, uNumKeys), m_afNext(uNumKeys, 0.0f) {}
	void Platform_Update() override
	{
		for (u32 i = 0; i < m_uNumKeys; ++i)
			m_pfCurrentKeys[i] = m_afNext[i];
	}
	std::vector<f32> m_afNext; // the values the next update gives
};
