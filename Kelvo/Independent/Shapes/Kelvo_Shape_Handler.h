#pragma once
// The shape registry: the level's shapes by name hash. A shape's address is its node's and stays
// fixed until the node is freed.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"

class Kelvo_Shape_Handler
{
public:
	Kelvo_TemplateHashTree<Kelvo_Shape> m_xShapeTree;
};
