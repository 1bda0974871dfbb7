#pragma once
// The object the container tests file: a GUID, a classification and a destroyed mark, the three
// things the engine's containers ask of an entity.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_ContainerTestThing
{
	u32 m_uGuid = 999;
	u16 m_usClassification = 0;
	bool m_bReadyToBeDestroyed = false;

	u32 GetGuid() const { return m_uGuid; }
	u16 GetClassification() const { return m_usClassification; }
	bool IsReadyToBeDestroyed() const { return m_bReadyToBeDestroyed; }
};
