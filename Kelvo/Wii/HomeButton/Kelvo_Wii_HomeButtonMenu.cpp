#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"

u32 Kelvo_Wii_HomeButtonMenu::m_uState = Kelvo_Wii_HomeButtonMenu::STATE_CLOSED;
