#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"

u32 Kelvo_Wii_HomeButtonMenu::m_uState = Kelvo_Wii_HomeButtonMenu::STATE_CLOSED;

void Kelvo_Wii_HomeButtonMenu::Initialise() {}
void Kelvo_Wii_HomeButtonMenu::Shutdown() {}
void Kelvo_Wii_HomeButtonMenu::ProcessController() {}
void Kelvo_Wii_HomeButtonMenu::Render() {}
