// Search suggestions for the words being typed.
#pragma once

class SuggestWord {};
