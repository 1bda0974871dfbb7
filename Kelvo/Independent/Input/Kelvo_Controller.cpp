/*
 * Owns two key arrays and keeps them one update apart for the edge queries in Kelvo_Input.
 */
#include "Kelvo/Independent/Input/Kelvo_Controller.h"

#include "Kelvo/Independent/Input/Kelvo_Input.h"

Kelvo_Controller::Kelvo_Controller(u32 uControllerIndex, u32 uNumKeys)
	: m_uControllerIndex(uControllerIndex), m_uNumKeys(uNumKeys), m_pfCurrentKeys(new f32[uNumKeys]()),
	  m_pfPreviousKeys(new f32[uNumKeys]())
{
	Kelvo_Input::RegisterController(uControllerIndex, this);
}

Kelvo_Controller::~Kelvo_Controller()
{
	delete[] m_pfCurrentKeys;
	delete[] m_pfPreviousKeys;
	Kelvo_Input::UnregisterController(m_uControllerIndex);
}

void Kelvo_Controller::Update()
{
	// The values are copied, not the pointers swapped, so a key that Platform_Update leaves alone
	// keeps its value.
	for (u32 i = 0; i < m_uNumKeys; ++i)
		m_pfPreviousKeys[i] = m_pfCurrentKeys[i];
	Platform_Update();
}
