/*
 * Saves the window's chosen filter option, writing all three option keys together.
 */
#include "counting/FilterOptions.h"

#include "counting/CountingWindow.h"
#include "counting/FilterSettings.h"
#include "platform/system/Platform.h"

void FilterOptions::storeAll() {
    FilterSettings::store(platform_.settings, window_.chosenFilter().keep);
}
