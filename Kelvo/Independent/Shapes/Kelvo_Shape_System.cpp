#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

Kelvo_Shape_Handler Kelvo_Shape_System::s_xHandler;

void Kelvo_Shape_System::Initialise() {}
// Every shape destroyed (its meshes, box and render data with it); the tree left empty.
void Kelvo_Shape_System::Reset() { s_xHandler.m_xShapeTree.Reset(); }
void Kelvo_Shape_System::Shutdown() { s_xHandler.m_xShapeTree.Reset(); }
