#include "Kelvo/Independent/Sound/Kelvo_Phonon.h"

void Kelvo_Phonon::SetPosition(const Kelvo_Vector_3& xPosition) { m_xPosition = xPosition; }
